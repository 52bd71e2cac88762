#include "consolidation/uConsolidacao.h"

#include "consolidation/saida.h"
#include "consolidation/uClassUnificaArquivo.h"
#include "efd/efd_arquivo.h"
#include "efd/efd_bloco_0.h"

void UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida) {
    std::vector<std::string> entradas = VfArquivos;
    entradas.push_back(VfMatriz);
    ChecaSaidaDiferenteDasEntradas(VfSaida, entradas);
    TArvore<TEFD_Registro_0000> raiz;
    {
        TClassUnificaArquivo unifica;
        raiz = unifica.GeraRegistros(VfMatriz, VfArquivos);
    }
    TEFD_Arquivo arquivo;
    GravaArquivoSaida(VfSaida, entradas, [&](const auto& escreve) { arquivo.MontaArquivo(raiz.get(), escreve); });
}
