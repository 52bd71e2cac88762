#pragma once
// The dialogs and message boxes the window uses, behind one interface: the program shows the real ones,
// the tests answer them without a person.
#include <QString>
#include <optional>

class QWidget;

class IDialogosVaranex {
public:
    virtual ~IDialogosVaranex() = default;
    // The open-file dialog, opened on the last file name chosen in it. No value when the user cancels.
    virtual std::optional<QString> EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) = 0;
    // A modal information message.
    virtual void Informa(QWidget* VfDono, const QString& VfMensagem) = 0;
    // A modal question with the buttons Yes and No; true when the answer is Yes.
    virtual bool PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) = 0;
    // The error box for an error that left an event handler.
    virtual void MostraErro(QWidget* VfDono, const QString& VfMensagem) = 0;
    // A modal information message that also offers a report (to read and to save).
    virtual void InformaComRelatorio(QWidget* VfDono, const QString& VfMensagem, const QString& VfRelatorio) = 0;
};

// The real dialogs: QFileDialog and QMessageBox.
class TDialogosQt : public IDialogosVaranex {
public:
    std::optional<QString> EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) override;
    void Informa(QWidget* VfDono, const QString& VfMensagem) override;
    bool PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) override;
    void MostraErro(QWidget* VfDono, const QString& VfMensagem) override;
    // The message box with the report as its details and a button that saves it to a text file.
    void InformaComRelatorio(QWidget* VfDono, const QString& VfMensagem, const QString& VfRelatorio) override;
};

// Writes the report as UTF-8 text; false when the file cannot be written.
bool GravaRelatorio(const QString& VfCaminho, const QString& VfRelatorio);

// The one open-file dialog of the window: remembers the last file name chosen in it.
class TAbrirArquivo {
public:
    TAbrirArquivo(IDialogosVaranex& VfDialogos, QWidget* VfDono) : MDialogos(VfDialogos), MDono(VfDono) {}
    // Shows the dialog; false when the user cancels (the file name is then kept as it was).
    bool Execute();
    const QString& FileName() const { return MFileName; }
    void SetFileName(const QString& VfFileName) { MFileName = VfFileName; }

private:
    IDialogosVaranex& MDialogos;
    QWidget* MDono;
    QString MFileName;
};
