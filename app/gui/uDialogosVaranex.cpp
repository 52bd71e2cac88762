/*
 * Implements the interface with the real Qt dialogs, and adds the helpers the window uses around
 * them. The file choosers are built on QFileDialog, and the message boxes share one caption. There
 * is also a report writer and the setup of Qt's Portuguese translations. TAbrirArquivo works over
 * any IDialogosVaranex: it passes its remembered name as the starting point of each open dialog
 * and stores the choice back, so the next dialog opens where the last one ended.
 */
#include "app/gui/uDialogosVaranex.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QTranslator>

namespace {
QString TituloCaixas() { return QStringLiteral("Varanex SPED"); }
}  // namespace

std::optional<QString> TDialogosQt::EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) {
    // No filter and no title; the chosen file need not exist and nothing asks before replacing one.
    QFileDialog dialogo(VfDono);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // With no previous file, the dialog opens on Qt's default folder with no name filled in.
    if (!VfUltimoArquivo.isEmpty()) {
        const QFileInfo ultimo(VfUltimoArquivo);
        dialogo.setDirectory(ultimo.absolutePath());
        dialogo.selectFile(ultimo.fileName());
    }
    // Cancel, or a dialog closed any other way, gives no value.
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList escolhidos = dialogo.selectedFiles();
    if (escolhidos.isEmpty()) return std::nullopt;
    return escolhidos.front();
}

QStringList FiltrosArquivosSped() {
    return {QStringLiteral("Arquivos SPED (*.txt *.TXT)"), QStringLiteral("Todos os arquivos (*)")};
}

QStringList TDialogosQt::EscolheArquivos(QWidget* VfDono, const QString& VfUltimoArquivo) {
    QFileDialog dialogo(VfDono);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFiles);
    dialogo.setNameFilters(FiltrosArquivosSped());
    // Only the folder is taken from the last file; no name is preselected, since several files are
    // expected.
    if (!VfUltimoArquivo.isEmpty()) dialogo.setDirectory(QFileInfo(VfUltimoArquivo).absolutePath());
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.selectedFiles();
}

std::optional<QString> TDialogosQt::EscolheArquivoRelatorio(QWidget* VfDono, const QString& VfSugestao) {
    const QString destino = QFileDialog::getSaveFileName(VfDono, QStringLiteral("Salvar relatório"), VfSugestao,
                                                         QStringLiteral("Texto (*.txt)"));
    // getSaveFileName returns an empty text on cancel, which becomes no value here.
    if (destino.isEmpty()) return std::nullopt;
    return destino;
}

void TDialogosQt::Informa(QWidget* VfDono, const QString& VfMensagem) {
    QMessageBox::information(VfDono, TituloCaixas(), VfMensagem);
}

bool TDialogosQt::PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) {
    // Yes is the default button; any answer other than Yes gives false.
    return QMessageBox::question(VfDono, TituloCaixas(), VfMensagem, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void TDialogosQt::MostraErro(QWidget* VfDono, const QString& VfMensagem) {
    QMessageBox::critical(VfDono, TituloCaixas(), VfMensagem);
}

bool GravaRelatorio(const QString& VfCaminho, const QString& VfRelatorio) {
    QSaveFile arquivo(VfCaminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    // QSaveFile writes to a temporary file, and commit replaces the target only if every write
    // succeeded, so a failed write leaves an existing report as it was.
    arquivo.write(VfRelatorio.toUtf8());
    return arquivo.commit();
}

bool InstalaTraducoesQt() {
    // Every QLocale built after this call without arguments formats numbers and dates the
    // Brazilian way.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // Owned by the application: it stays in force until the program ends.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    // Looks for qtbase_pt_BR in Qt's own translation folder; when it is not there, the translator
    // is freed and nothing is installed.
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

bool TAbrirArquivo::Execute() {
    std::optional<QString> escolhido = MDialogos.EscolheArquivo(MDono, MFileName);
    if (!escolhido) return false;
    MFileName = *escolhido;
    return true;
}

QStringList TAbrirArquivo::ExecuteVarios() {
    QStringList escolhidos = MDialogos.EscolheArquivos(MDono, MFileName);
    // The last chosen file becomes the remembered name, so the next dialog starts in its folder.
    if (!escolhidos.isEmpty()) MFileName = escolhidos.back();
    return escolhidos;
}
