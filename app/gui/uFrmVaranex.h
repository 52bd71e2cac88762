#pragma once
// The main window: the user's three steps (head office file, branch files, consolidation).
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "app/gui/uDialogosVaranex.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TFrmVaranexSPED : public QWidget {
    Q_OBJECT
public:
    explicit TFrmVaranexSPED(IDialogosVaranex& VfDialogos, QWidget* VfPai = nullptr);

    // Event handlers. An error leaving one of them is shown in the error box by the buttons' connections.
    void BtnMatrizClick();
    void BtnFilialClick();
    void BtnLimparClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* VfEvento) override;

private:
    // Places the window in the middle of its screen (when it is first shown).
    void Centraliza();
    // Item 8 (the NOME of a 0000 line) of the file's first line, whatever its code.
    QString LeNomeEmpresa(const QString& VfCaminho);
    // The head office's path as it stands, then every checked branch, in list order.
    QStringList ListaArquivos() const;
    void UnificaArquivos();
    // Runs an event handler; an error leaving it is shown in the error box with its message.
    void TrataEvento(const std::function<void()>& VfEvento);
    void MontaControles();

    IDialogosVaranex& MDialogos;
    TAbrirArquivo Abrir;
    bool MCentralizada = false;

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
    QPushButton* BtnLimpar = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    // Shown while a consolidation runs: files loaded, passes done and the writing.
    QProgressBar* BarraProgresso = nullptr;
};

// The picture of the banner, drawn by the program.
QPixmap DesenhaLogotipo(int VfLado);
