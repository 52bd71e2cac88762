#include "app/gui/uDialogosVaranex.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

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

bool GravaRelatorio(const QString& VfCaminho, const QString& VfRelatorio) {
    QSaveFile arquivo(VfCaminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    arquivo.write(VfRelatorio.toUtf8());
    return arquivo.commit();
}

void TDialogosQt::InformaComRelatorio(QWidget* VfDono, const QString& VfMensagem, const QString& VfRelatorio) {
    QMessageBox caixa(QMessageBox::Information, TituloCaixas(), VfMensagem, QMessageBox::Ok, VfDono);
    caixa.setDetailedText(VfRelatorio);
    QPushButton* salvar = caixa.addButton(QStringLiteral("Salvar relatório..."), QMessageBox::ActionRole);
    salvar->setObjectName(QStringLiteral("BtnSalvarRelatorio"));
    // Any button closes the box: after a save it opens again, until OK.
    for (;;) {
        caixa.exec();
        if (caixa.clickedButton() != salvar) return;
        const QString destino = QFileDialog::getSaveFileName(&caixa, QStringLiteral("Salvar relatório"),
                                                             QStringLiteral("relatorio-unificacao.txt"),
                                                             QStringLiteral("Texto (*.txt)"));
        if (!destino.isEmpty() && !GravaRelatorio(destino, VfRelatorio))
            QMessageBox::critical(&caixa, TituloCaixas(),
                                  QStringLiteral("Não foi possível gravar o relatório em \"%1\".").arg(destino));
    }
}

bool TAbrirArquivo::Execute() {
    std::optional<QString> escolhido = MDialogos.EscolheArquivo(MDono, MFileName);
    if (!escolhido) return false;
    MFileName = *escolhido;
    return true;
}
