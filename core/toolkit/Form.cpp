/*
 * Builds a form from its design: the canvas takes the client size, the other members copy their
 * namesakes.
 */
#include "core/toolkit/Form.h"

namespace zarvok {

TForm::TForm(TextRenderer& text, const TFormDesign& design)
    : Canvas(design.ClientWidth, design.ClientHeight, text), Caption(design.Caption),
      Left(design.Left), Top(design.Top), ErrorBoxTitle(design.ErrorBoxTitle),
      Compared(design.Compared), ComparedInVersion1(design.ComparedInVersion1) {}

} // namespace zarvok
