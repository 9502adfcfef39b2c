#include "platform/Form.h"

#include <utility>

namespace zarvok {

TForm::TForm(TextRenderer& text, std::string caption)
    : Canvas(ClientWidth, ClientHeight, text), Caption(std::move(caption)) {}

} // namespace zarvok
