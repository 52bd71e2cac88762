/*
 * Gives each calling thread its own regional settings, starting from the Brazilian defaults.
 */
#include "util/configuracao_regional.h"

TConfiguracaoRegional& ConfiguracaoRegional() {
    thread_local TConfiguracaoRegional c;
    return c;
}
