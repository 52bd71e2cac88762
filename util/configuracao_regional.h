#pragma once
// Regional settings used by every reading and writing of numbers and dates.
// They are the Brazilian ones unless a caller sets others; the machine's locale is never consulted.

enum class TOrdemData { DiaMesAno, MesDiaAno, AnoMesDia };

struct TConfiguracaoRegional {
    char SeparadorDecimal = ',';
    char SeparadorMilhar = '.';
    TOrdemData OrdemData = TOrdemData::DiaMesAno;
    char SeparadorData = '/';

    static TConfiguracaoRegional Brasileira() { return {}; }
};

// The settings in force for the calling thread. A thread the system starts for its own work takes the
// settings of the thread that started it. Inline: numbers are read and written by the hundred million.
inline TConfiguracaoRegional& ConfiguracaoRegional() {
    thread_local TConfiguracaoRegional c;
    return c;
}

// Puts other settings in force for its lifetime and restores the previous ones afterwards.
class TConfiguracaoRegionalTemporaria {
public:
    explicit TConfiguracaoRegionalTemporaria(const TConfiguracaoRegional& c) : MAnterior(ConfiguracaoRegional()) {
        ConfiguracaoRegional() = c;
    }
    ~TConfiguracaoRegionalTemporaria() { ConfiguracaoRegional() = MAnterior; }
    TConfiguracaoRegionalTemporaria(const TConfiguracaoRegionalTemporaria&) = delete;
    TConfiguracaoRegionalTemporaria& operator=(const TConfiguracaoRegionalTemporaria&) = delete;

private:
    TConfiguracaoRegional MAnterior;
};
