#include "util/configuracao_regional.h"

TConfiguracaoRegional& ConfiguracaoRegional() {
    static TConfiguracaoRegional c;
    return c;
}
