#pragma once
// General helpers of the business library that the consolidation uses.

class TFuncoes {
public:
    // Rounds to VFDecimais places, a half away from zero. The scaled value first goes through a text of
    // 15 significant digits and back, which removes the noise of binary fractions: 1.005 rounds to 1.01
    // although 1.005 * 100 is held as 100.49999999999999.
    static double FRoundCientifico(int VFDecimais, double VFValor);
};
