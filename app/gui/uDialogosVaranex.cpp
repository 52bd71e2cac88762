#include "app/gui/uDialogosVaranex.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QString TituloCaixas() { return QStringLiteral("Varanex SPED"); }
}  // namespace

std::optional<QString> TDialogosQt::EscolheArquivo(QWidget* VfDono, const QString& VfUltimoArquivo) {
    // No filter and no title; the chosen file need not exist and nothing asks before replacing one.
    QFileDialog dialogo(VfDono);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (!VfUltimoArquivo.isEmpty()) {
        const QFileInfo ultimo(VfUltimoArquivo);
        dialogo.setDirectory(ultimo.absolutePath());
        dialogo.selectFile(ultimo.fileName());
    }
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList escolhidos = dialogo.selectedFiles();
    if (escolhidos.isEmpty()) return std::nullopt;
    return escolhidos.front();
}

void TDialogosQt::Informa(QWidget* VfDono, const QString& VfMensagem) {
    QMessageBox::information(VfDono, TituloCaixas(), VfMensagem);
}

bool TDialogosQt::PerguntaSimNao(QWidget* VfDono, const QString& VfMensagem) {
    return QMessageBox::question(VfDono, TituloCaixas(), VfMensagem, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void TDialogosQt::MostraErro(QWidget* VfDono, const QString& VfMensagem) {
    QMessageBox::critical(VfDono, TituloCaixas(), VfMensagem);
}

bool TAbrirArquivo::Execute() {
    std::optional<QString> escolhido = MDialogos.EscolheArquivo(MDono, MFileName);
    if (!escolhido) return false;
    MFileName = *escolhido;
    return true;
}
