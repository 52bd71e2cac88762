#pragma once
// The report of a consolidation in a window of its own: first the warnings, then what the output does
// not carry (records and values, highlighted), then each file read, the merges and the output's lines.
// Resizable, searchable, copied or saved as text.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/gui/uDialogosVaranex.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class TRelatorioUnificacao;

// One part of the report as the window shows it.
struct TSecaoRelatorio {
    enum class TDestaque { Nenhum, Aviso, NaoLevado };
    QString Titulo;
    QStringList Linhas;
    TDestaque Destaque = TDestaque::Nenhum;
};

// The parts in the order the window shows them.
std::vector<TSecaoRelatorio> SecoesDoRelatorio(const TRelatorioUnificacao& VfRelatorio);

class TJanelaRelatorio : public QDialog {
    Q_OBJECT
public:
    TJanelaRelatorio(IDialogosVaranex& VfDialogos, QWidget* VfPai);

    // Shows this report (of the run that wrote VfSaida), replacing any earlier one.
    void MostraRelatorio(const TRelatorioUnificacao& VfRelatorio, const QString& VfSaida);
    // The report as plain text, as it is copied and saved.
    const QString& Texto() const { return MTexto; }
    // Selects the next occurrence of the search text after the selection, from the top again after the
    // end; false when the report does not hold it.
    bool LocalizaProximo();
    void SalvaRelatorio();
    void CopiaRelatorio();

private:
    IDialogosVaranex& MDialogos;
    QString MTexto;
    QString MSugestao;
    QTextBrowser* Conteudo = nullptr;
    QLineEdit* EdtLocalizar = nullptr;
    QLabel* LblLocalizar = nullptr;
};
