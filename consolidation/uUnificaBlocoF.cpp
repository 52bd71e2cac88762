#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_F.h"

// Block F pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBlocoF() {
    MRegF001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_F001>());
    MRegF001->DefineIndMovPorFilhos();
}
