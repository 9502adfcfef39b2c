#pragma once
// The level editor's window, on the same toolkit as the game's: the field of the level being
// edited drawn with the game's pictures, and a panel of the level, the tool, the settings and the
// commands, each of which a click or a tap runs as its key does.
#include "core/services/Clipboard.h"
#include "core/services/Services.h"
#include "core/toolkit/Bitmap.h"
#include "core/toolkit/Colors.h"
#include "core/toolkit/Form.h"
#include "editor/LevelEditor.h"
#include "editor/LevelsSave.h"

#include <functional>
#include <optional>
#include <string>

namespace zarvok {

// What the editor's window asks of the program when it closes.
enum class EditorExit { Leave, PlayTest };

// Saves a document; returns what the editor says of it and whether it was saved.
using DocumentSaver = std::function<SaveOutcome(const LevelsDocument&)>;

extern const TFormDesign EditorDesign;

class TEditorForm : public TForm {
  public:
    // The clipboard takes the level's code, or its link when pageAddress is not empty, and
    // gives the codes pasted.
    TEditorForm(const DrawingServices& drawing, LevelEditor& editor, DocumentSaver save,
                std::string fileName, Clipboard& clipboard, std::string pageAddress = {});

    // The panel's command rows say "Tap" where they name their keys: for a touch screen.
    void nameCommandsByTaps() { commandsByTap_ = true; }

    void FormCreate() override;
    void FormPaint() override;
    void FormShiftedKeyDown(std::uint16_t& key, KeyShift held) override;
    void FormMouseDown(int button, int x, int y) override;
    // A drag on the field paints every cell it crosses, as the press that started it did.
    void FormMouseMove(int button, int x, int y) override;
    void FormDeactivate() override;
    bool FormCloseQuery() override;

    EditorExit exit() const { return exit_; }

  private:
    // One panel line a click runs.
    enum class Command : std::uint8_t {
        PlayTest,
        Save,
        Undo,
        Redo,
        AddLevel,
        CopyLevel,
        DeleteLevel,
        ShareLevel,
        PasteLevels,
        Leave
    };
    // The field's cell under a point of the picture.
    struct Cell {
        int row;
        int col;
    };
    // A drag's stroke: the button pressed on the field and the cell it painted last. The stroke
    // lasts until the next press, key or loss of focus.
    struct Stroke {
        int button;
        Cell last;
    };
    static std::optional<Cell> fieldCellAt(int x, int y);
    EditorTool toolOfButton(int button) const;
    void endStroke();
    bool command(Command which);
    bool shortcut(std::uint16_t key, KeyShift held);
    bool fieldKey(std::uint16_t key, KeyShift held);
    bool settingKey(std::uint16_t key);
    void save();
    void leave();
    void clickPanel(int x, int y);

    void drawAll();
    void drawFrame();
    void drawField();
    void drawCell(int row, int col);
    void drawCursor();
    void drawPanel();
    void drawSettings();
    void drawCommands();
    void drawStatus();
    void text(int x, int y, int size, TColor color, const std::string& line, int maxWidth);

    LevelEditor& editor_;
    PictureLoader& pictures_;
    TColor titleColor_;
    DocumentSaver save_;
    std::string fileName_;
    Clipboard& clipboard_;
    bool commandsByTap_ = false;
    std::string pageAddress_;
    TBitmap enemy_;
    TBitmap player_;
    EditorExit exit_ = EditorExit::Leave;
    bool leaveAsked_ = false;
    std::optional<Stroke> stroke_;
};

} // namespace zarvok
