// An accessor over a name its record's table does not hold must not compile. Built twice by the tests:
// as it stands it compiles; with NOME_ERRADO defined the compiler must refuse it.
#include "efd/efd_bloco_C.h"

class TRegistroDeTeste : public TEFD_Registro_C010 {
public:
    using TEFD_Registro_C010::TEFD_Registro_C010;
#ifdef NOME_ERRADO
    EFD_TEXTO(Cnpj2, "CNPJ_2")
#else
    EFD_TEXTO(Cnpj2, "Cnpj")
#endif
};

int main() {
    TRegistroDeTeste r;
    r.SetCnpj2("11222333000181");
    return r.Cnpj2() == r.Cnpj() ? 0 : 1;
}
