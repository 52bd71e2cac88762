#pragma once
// A record of the official layout carried without reading its fields: the bytes of its line between the
// first bar and the last are kept and written back unchanged, whatever the layout version. A company-level
// record into which lines of the same key were summed writes its key fields as its first line had them and
// its amounts as the sums, with the layout's decimals.
#include <memory>

#include "efd/efd_base.h"

class TEFD_RegistroCarregado : public TEFD_RegistroBase {
public:
    explicit TEFD_RegistroCarregado(TEFD_TipoRegistro VfTipo);

    void LeCampos(const TItensLinha& VfItens) override;
    void GeraCampos(TEFD_LineBuilder& VfBuilder) override;

    // Adds the amounts of another line of the same record (VfItens) to this record's.
    void SomaValores(const TItensLinha& VfItens);
    bool Somado() const { return MSomas != nullptr; }
    // The amount of field n: its sum once lines were summed in, otherwise the line's own.
    double Valor(int n) const;

private:
    // The line's fields after its code, as read; each followed by a bar (one is added when the line lacks
    // its last bar).
    std::string_view CamposLidos() const;

    std::unique_ptr<double[]> MSomas;  // by field number, once a line was summed in
    int MQuantidadeSomas = 0;
};
