// TFuncoes::FRoundCientifico: a half away from zero, decided after a 15-digit round trip.
#include <gtest/gtest.h>

#include "efd/efd_base.h"
#include "util/uFuncoes.h"

namespace {

// Each case rounds valor to decimais places, expects esperado, then writes that result with two
// decimals; for example, 1.0005 at 3 places becomes 1.001 yet is written |1,00|.
struct CasoArredondamento {
    int decimais;
    double valor;
    double esperado;
    const char* escrito;  // AddFloat with 2 decimals of the rounded value
};

TEST(FuncoesRoundCientifico, HalvesGoAwayFromZeroAfterRemovingBinaryNoise) {
    const CasoArredondamento casos[] = {
        {2, 1.005, 1.01, "|1,01|"},    // 1.005 * 100 is held as 100.49999999999999
        {2, 2.675, 2.68, "|2,68|"},    // 267.49999999999997
        {2, -2.675, -2.68, "|-2,68|"},
        {2, 2.674, 2.67, "|2,67|"},
        {2, 1000.0, 1000.0, "|1000,00|"},
        {2, 0.0, 0.0, "|0,00|"},
        {2, -0.004, 0.0, "|0,00|"},
        {0, 2.5, 3.0, "|3,00|"},
        {0, -2.5, -3.0, "|-3,00|"},
        {3, 1.0005, 1.001, "|1,00|"},
    };
    for (const auto& c : casos) {
        // Tags any failure with the input value, since every case runs through this one loop body.
        SCOPED_TRACE(c.valor);
        const double r = TFuncoes::FRoundCientifico(c.decimais, c.valor);
        EXPECT_DOUBLE_EQ(r, c.esperado);
        TEFD_LineBuilder b;
        b.AddFloat(r, 0, 2);
        EXPECT_EQ(b.GetText(), c.escrito);
    }
}

TEST(FuncoesRoundCientifico, WithoutItTheWriterWouldRoundTheNoisyValueDown) {
    TEFD_LineBuilder b;
    // The raw 1.005 written directly comes out |1,00|, so the rounding has to happen before the
    // value is written.
    b.AddFloat(1.005, 0, 2);
    EXPECT_EQ(b.GetText(), "|1,00|");
}

}  // namespace
