#pragma once

#include <array>

#include "danfe/canvas.h"

namespace danfe {

// A column of the DANFE's products table: its width in millimetres, its title, how its values
// are aligned (Qt::Alignment) and where they may break.
struct ProductColumn {
    double width;
    const char* title;
    int align;
    Breaks breaks;
};

// The table spans the sheet's 200 mm from its left margin.
inline constexpr double kProductsLeft = 5;

// Code, description, NCM, CST/CSOSN, CFOP, unit, quantity, unit value, total, ICMS base, ICMS,
// IPI, ICMS rate, IPI rate. Code, description and unit are texts; NCM, CST and CFOP are
// numbers of digits alone, which never break.
inline const std::array<ProductColumn, 14> kProductColumns = {{
    {16, "CÓDIGO PRODUTO", Qt::AlignLeft, Breaks::atBlanks},
    {49, "DESCRIÇÃO DO PRODUTO / SERVIÇO", Qt::AlignLeft, Breaks::atBlanks},
    {13, "NCM/SH", Qt::AlignHCenter, Breaks::afterSeparators},
    {9, "CST/ CSOSN", Qt::AlignHCenter, Breaks::afterSeparators},
    {9, "CFOP", Qt::AlignHCenter, Breaks::afterSeparators},
    {8, "UN", Qt::AlignHCenter, Breaks::atBlanks},
    {14, "QUANT.", Qt::AlignRight, Breaks::afterSeparators},
    {15, "VALOR UNIT.", Qt::AlignRight, Breaks::afterSeparators},
    {15, "VALOR TOTAL", Qt::AlignRight, Breaks::afterSeparators},
    {14, "B.CÁLC. ICMS", Qt::AlignRight, Breaks::afterSeparators},
    {12, "VALOR ICMS", Qt::AlignRight, Breaks::afterSeparators},
    {11, "VALOR IPI", Qt::AlignRight, Breaks::afterSeparators},
    {8, "ALÍQ. ICMS", Qt::AlignRight, Breaks::afterSeparators},
    {7, "ALÍQ. IPI", Qt::AlignRight, Breaks::afterSeparators},
}};

}  // namespace danfe
