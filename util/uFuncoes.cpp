#include "util/uFuncoes.h"

#include <charconv>
#include <cmath>

double TFuncoes::FRoundCientifico(int VFDecimais, double VFValor) {
    const double p = std::pow(10.0, VFDecimais);
    double x = VFValor * p;
    if (!std::isfinite(x)) return VFValor;
    // Round trip through 15 significant digits. The text is only an intermediate step, so it is kept
    // independent of the regional settings (the same separator is used both ways).
    char buf[64];
    const auto escrito = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    if (escrito.ec == std::errc()) {
        double lido = 0;
        const auto r = std::from_chars(buf, escrito.ptr, lido);
        if (r.ec == std::errc()) x = lido;
    }
    double i = std::trunc(x);
    const double f = x - i;
    if (f >= 0.5) i += 1;
    else if (f <= -0.5) i -= 1;
    return i / p;
}
