#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_M.h"

// Block M pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBlocoM() {
    MRegM001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_M001>());
    MRegM001->DefineIndMovPorFilhos();
}
