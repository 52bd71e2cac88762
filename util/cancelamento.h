#pragma once
// A request to stop a consolidation, made on one thread (the window's Cancel button) and seen by the
// threads doing the work where they check it: after each file loaded and each pass, every batch of lines
// a pass reads and every buffer the writer hands over.
#include <atomic>
#include <stdexcept>

// Raised where the work sees the request. Not an EVaranex: nothing that places reading errors in a file
// and line takes it for one.
class EUnificacaoCancelada : public std::runtime_error {
public:
    EUnificacaoCancelada() : std::runtime_error("Unificação cancelada.") {}
};

class TCancelamento {
public:
    void Cancela() { MPedido.store(true, std::memory_order_relaxed); }
    bool Pedido() const { return MPedido.load(std::memory_order_relaxed); }
    // Raises EUnificacaoCancelada once the stop was asked for.
    void Verifica() const {
        if (Pedido()) throw EUnificacaoCancelada();
    }

private:
    std::atomic<bool> MPedido{false};
};

// The check for a run that may have no request object.
inline void VerificaCancelamento(const TCancelamento* VfCancelamento) {
    if (VfCancelamento) VfCancelamento->Verifica();
}
