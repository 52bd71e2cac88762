#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_1.h"

// Block 1 pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBloco1() {
    MReg1001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_1001>());
    MReg1001->DefineIndMovPorFilhos();
}
