#pragma once
// Block M: PIS and COFINS assessment. The opening record and closer are here; the PIS records are in
// efd_bloco_M_pis.h and their COFINS twins in efd_bloco_M_cofins.h, both included below.
#include "efd/efd_bloco_M_campos.h"
#include "efd/efd_encerramento.h"

class TEFD_Registro_M001 : public TEFD_RegistroAbertura {
public:
    static constexpr TDefCampo Campos[] = {CampoStringFixo("IND_MOV", 1).Com(OpcaoCampo::NaoLido)};
    TEFD_Registro_M001();
    EFD_TEXTO(IndMov, "IND_MOV")
};

class TEFD_Registro_M990 : public TEFD_RegistroEncerramento {
public:
    static constexpr TDefCampo Campos[] = {CampoInteiro("QTD_LIN_M", TEscrita::Inteiro, 0)};
    TEFD_Registro_M990();
    EFD_INTEIRO(QtdLinM, "QTD_LIN_M")
};

// Contribution by contribution code (M210, M610). Both hold fifteen fields numbered as in layout
// version 5 on; below version 5 the line lacks the three base-adjustment fields (5 to 7), which are then
// neither read nor written, and every later field stands three places earlier.
class TEFD_RegistroContribuicaoPorCodigo : public TEFD_RegistroBase {
public:
    TEFD_RegistroContribuicaoPorCodigo(const TDescritorRegistro& VFDescritor, int pVersaoLayout);
    void LeCampos(const TItensLinha& VFItens) override;
    void GeraCampos(TEFD_LineBuilder& VFBuilder) override;

    // Whether the record's layout has the base-adjustment fields (version 5 or more).
    bool TemAjustesDaBase() const { return VersaoLeiaute() >= 5; }
    // The line position of a field: its number from version 5, three less below for fields after 7.
    int PosicaoNaLinha(int VFCampo) const { return TemAjustesDaBase() || VFCampo < 5 ? VFCampo : VFCampo - 3; }
};

#include "efd/efd_bloco_M_pis.h"
#include "efd/efd_bloco_M_cofins.h"
