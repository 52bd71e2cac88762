#pragma once
// Block 1 pass helpers shared with the tests.
#include <string>
#include <string_view>

class TEFD_Registro_1010_PisCofins;

// The description of a court action's effects ("DESC_DEC_JUD") of VFRegistro merged with the description
// VFNova of a repeat of the same action: "free text > label1=R$amount e label2=R$amount", the amounts of
// equal labels summed, at most 100 characters. Changes nothing itself and never fails: any error inside
// gives VFNova unchanged.
std::string SomaDescDecJud(std::string_view VFNova, const TEFD_Registro_1010_PisCofins& VFRegistro);
