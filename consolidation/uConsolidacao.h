#pragma once
// A whole consolidation, as the command and the window run it: read the files, assemble the lines and
// write them safely to the output file.
#include <string>
#include <vector>

// VfArquivos: the head office's path first, then the branch files. Raises EVaranex on any failure,
// having written nothing.
void UnificaParaArquivo(const std::string& VfMatriz, const std::vector<std::string>& VfArquivos,
                        const std::string& VfSaida);
