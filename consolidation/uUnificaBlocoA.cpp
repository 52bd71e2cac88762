#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_A.h"

// Block A pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBlocoA() {
    MRegA001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_A001>());
    MRegA001->DefineIndMovPorFilhos();
}
