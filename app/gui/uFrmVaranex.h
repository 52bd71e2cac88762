#pragma once
// The main window: the user's three steps (head office file, branch files, consolidation).
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/gui/uDialogosVaranex.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TJanelaRelatorio;
class TUnificacaoEmSegundoPlano;

class TFrmVaranexSPED : public QWidget {
    Q_OBJECT
public:
    explicit TFrmVaranexSPED(IDialogosVaranex& VfDialogos, QWidget* VfPai = nullptr);
    ~TFrmVaranexSPED() override;

    // Event handlers. An error leaving one of them is shown in the error box by the buttons' connections.
    void BtnMatrizClick();
    void BtnFilialClick();
    void BtnLimparClick();
    void BitBtn1Click();
    // The branch list's own buttons (and the Delete key on the list).
    void BtnRemoverClick();
    void BtnSubirClick();
    void BtnDescerClick();
    // Asks the consolidation under way to stop.
    void BtnCancelarClick();
    // Shows the report of the last consolidation again.
    void BtnRelatorioClick();

protected:
    void showEvent(QShowEvent* VfEvento) override;
    // While a consolidation runs, closing asks it to stop and the window closes once it has.
    void closeEvent(QCloseEvent* VfEvento) override;
    // Files dropped from the desktop on the branch list or the head office's field; Delete on the list.
    bool eventFilter(QObject* VfObjeto, QEvent* VfEvento) override;

private:
    // Places the window in the middle of its screen (when it is first shown).
    void Centraliza();
    // Item 8 (the NOME of a 0000 line) of the file's first line, whatever its code.
    QString LeNomeEmpresa(const QString& VfCaminho);
    // The head office's path as it stands, then every checked branch, in list order.
    QStringList ListaArquivos() const;
    void UnificaArquivos();
    // Puts the path in EdtMatriz and the company name read from it in EdtEmpresa.
    void DefineMatriz(const QString& VfCaminho);
    // Appends the files, checked, in the order given; a file that is the head office's or already in the
    // list is left out, and each of the two messages is shown once.
    void AdicionaFiliais(const QStringList& VfArquivos);
    void MoveFilial(int VfDeslocamento);
    // Controls that take input are disabled while a consolidation runs; the progress and Cancel show.
    void DefineEmExecucao(bool VfEmExecucao);
    // Runs an event handler; an error leaving it is shown in the error box with its message.
    void TrataEvento(const std::function<void()>& VfEvento);
    void MontaControles();

    IDialogosVaranex& MDialogos;
    TAbrirArquivo Abrir;
    bool MCentralizada = false;
    bool MFecharAoTerminar = false;
    bool MTemRelatorio = false;
    std::unique_ptr<TUnificacaoEmSegundoPlano> MUnificacao;

    QFrame* Panel1 = nullptr;
    QLabel* Image8 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QFrame* Panel2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EdtMatriz = nullptr;
    QPushButton* BtnMatriz = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EdtEmpresa = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* CheckFiliais = nullptr;
    QPushButton* BtnFilial = nullptr;
    QPushButton* BtnRemover = nullptr;
    QPushButton* BtnSubir = nullptr;
    QPushButton* BtnDescer = nullptr;
    QPushButton* BtnLimpar = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BtnRelatorio = nullptr;
    // Input files in UTF-8 written as ISO-8859-1.
    QCheckBox* ChkConverterUtf8 = nullptr;
    // Shown while a consolidation runs: files loaded, passes done and the writing; and the way to stop it.
    QProgressBar* BarraProgresso = nullptr;
    QPushButton* BtnCancelar = nullptr;
    // The report of the last consolidation, in a window of its own.
    TJanelaRelatorio* JanelaRelatorio = nullptr;
};

// The picture of the banner, drawn by the program.
QPixmap DesenhaLogotipo(int VfLado);
