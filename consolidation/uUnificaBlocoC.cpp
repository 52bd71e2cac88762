#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_bloco_C.h"

// Block C pass: opens the block under the root; its records are read by the block's readers.
void TClassUnificaArquivo::UnificaBlocoC() {
    MRegC001 = Anexa(MReg0000, std::make_unique<TEFD_Registro_C001>());
    MRegC001->DefineIndMovPorFilhos();
}
