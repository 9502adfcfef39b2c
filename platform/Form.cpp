#include "platform/Form.h"

namespace zarvok {

TForm::TForm(TextRenderer& text, const TFormDesign& design)
    : Canvas(design.ClientWidth, design.ClientHeight, text), Caption(design.Caption),
      Left(design.Left), Top(design.Top), ErrorBoxTitle(design.ErrorBoxTitle),
      ComparedPixels(design.ComparedPixels), UncomparedPixels(design.UncomparedPixels) {}

} // namespace zarvok
