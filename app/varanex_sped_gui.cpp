// varanex-sped-gui: the window that consolidates the EFD-Contribuições files of a head office and its branches.
#include <QApplication>

#include "app/gui/uDialogosVaranex.h"
#include "app/gui/uFrmVaranex.h"
#include "consolidation/saida.h"

int main(int argc, char** argv) {
    QApplication aplicacao(argc, argv);
    // Ended by a signal (a session that closes) while writing, no temporary file stays behind.
    InstalaTratamentoDeSinais();
    QApplication::setApplicationName(QStringLiteral("Varanex SPED"));
    // The toolkit's own dialogs and buttons in Portuguese; without the translation file they stay in English.
    InstalaTraducoesQt();
    TDialogosQt dialogos;
    TFrmVaranexSPED FrmVaranexSPED(dialogos);
    FrmVaranexSPED.show();
    return QApplication::exec();
}
