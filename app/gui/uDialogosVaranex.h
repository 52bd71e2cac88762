#pragma once
// The dialogs and message boxes the window uses, behind one interface: the program shows the real ones,
// the tests answer them without a person.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

class IDialogosVaranex {
public:
    virtual ~IDialogosVaranex() = default;
    // The open-file dialog, opened on the last file name chosen in it. No value when the user cancels.
    virtual std::optional<QString> EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) = 0;
    // The same dialog for the branch files: existing files only, several at once (in the order chosen),
    // SPED files shown unless the user asks for all. Empty when the user cancels.
    virtual QStringList EscolheArquivos(QWidget* VfDono, const QString& VfUltimoArquivo) = 0;
    // Where to save the report, starting from the suggested path. No value when the user cancels.
    virtual std::optional<QString> EscolheArquivoRelatorio(QWidget* VfDono, const QString& VfSugestao) = 0;
    // A modal information message.
    virtual void Informa(QWidget* VfDono, const QString& VfMensagem) = 0;
    // A modal question with the buttons Yes and No; true when the answer is Yes.
    virtual bool PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) = 0;
    // The error box for an error that left an event handler.
    virtual void MostraErro(QWidget* VfDono, const QString& VfMensagem) = 0;
};

// The real dialogs: QFileDialog and QMessageBox.
class TDialogosQt : public IDialogosVaranex {
public:
    std::optional<QString> EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) override;
    QStringList EscolheArquivos(QWidget* VfDono, const QString& VfUltimoArquivo) override;
    std::optional<QString> EscolheArquivoRelatorio(QWidget* VfDono, const QString& VfSugestao) override;
    void Informa(QWidget* VfDono, const QString& VfMensagem) override;
    bool PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) override;
    void MostraErro(QWidget* VfDono, const QString& VfMensagem) override;
};

// The filters of the branch files' dialog, SPED files first.
QStringList FiltrosArquivosSped();

// Puts Qt's own Portuguese (Brazil) texts in force for the application, so that the toolkit's dialogs and
// buttons read in Portuguese whatever the machine's language. False when the translation file is missing.
bool InstalaTraducoesQt();

// Writes the report as UTF-8 text; false when the file cannot be written.
bool GravaRelatorio(const QString& VfCaminho, const QString& VfRelatorio);

// The one open-file dialog of the window: remembers the last file name chosen in it.
class TAbrirArquivo {
public:
    TAbrirArquivo(IDialogosVaranex& VfDialogos, QWidget* VfDono) : MDialogos(VfDialogos), MDono(VfDono) {}
    // Shows the dialog; false when the user cancels (the file name is then kept as it was).
    bool Execute();
    // Shows it for several existing files; empty when the user cancels. The last one chosen is kept.
    QStringList ExecuteVarios();
    const QString& FileName() const { return MFileName; }
    void SetFileName(const QString& VfFileName) { MFileName = VfFileName; }

private:
    IDialogosVaranex& MDialogos;
    QWidget* MDono;
    QString MFileName;
};
