#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_D.h"

// Block D pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBlocoD() {
    MRegD001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_D001>());
    MRegD001->DefineIndMovPorFilhos();
}
