#include "platform/headless/Headless.h"

// Text, pictures and the wave check come from the backend the tests are built with.
#ifdef _WIN32
#include "platform/WaveFile.h"
#include "platform/win32/GdiPictures.h"
#include "platform/win32/GdiText.h"
#else
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWave.h"
#endif

#include <algorithm>

namespace zarvok {

namespace {

#ifdef _WIN32
using BackendText = GdiTextRenderer;
using BackendPictures = GdiPictureLoader;
void checkWaveFile(const std::string& path) {
    readWaveFile(path);
}
#else
using BackendText = SdlTextRenderer;
using BackendPictures = SdlPictureLoader;
#endif

// The font set-up is slow; every headless platform of a test run shares one renderer.
TextRenderer& sharedText() {
    static BackendText renderer;
    return renderer;
}

PictureLoader& sharedPictures() {
    static BackendPictures loader;
    return loader;
}

class RecordedSound final : public Sound {
  public:
    explicit RecordedSound(std::string fileName) : name(std::move(fileName)) {}
    std::string name;
};

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

double ScriptedRandom::next() {
    ++draws;
    if (script.empty()) return fallback_.next();
    const double value = script.front();
    script.pop_front();
    return value;
}

void ScriptedRandom::reseed(std::uint64_t seed) {
    ++reseeds;
    fallback_.reseed(seed);
}

std::unique_ptr<Sound> RecordingSoundDevice::load(const std::string& path) {
    checkWaveFile(path);
    log.push_back("open " + baseName(path));
    return std::make_unique<RecordedSound>(baseName(path));
}

void RecordingSoundDevice::play(Sound& sound) {
    log.push_back("play " + static_cast<RecordedSound&>(sound).name);
}

void CountingPresenter::presentPacedFrame() {
    ++frames;
    present();
}

namespace {

void copyAreas(const TCanvas& canvas, const std::vector<PixelArea>& areas,
               std::vector<std::uint32_t>& window) {
    const std::vector<std::uint32_t>& pixels = canvas.pixelData();
    window.resize(pixels.size(), clBlack);
    for (const PixelArea& area : areas) {
        for (int y = area.top; y < area.bottom; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * canvas.Width();
            std::copy(pixels.begin() + row + area.left, pixels.begin() + row + area.right,
                      window.begin() + row + area.left);
        }
    }
}

} // namespace

void CountingPresenter::present() {
    if (!canvas) return;
    lastAreas = canvas->changedAreas();
    copyAreas(*canvas, lastAreas, window);
    if (keepsDifferencesWindow) {
        lastDifferingAreas = shown.changes(*canvas);
        copyAreas(*canvas, lastDifferingAreas, differencesWindow);
    }
    canvas->forgetChanges();
}

HeadlessPlatform::HeadlessPlatform() : text_(sharedText()), pictures_(sharedPictures()) {}

PlatformServices HeadlessPlatform::services() {
    return PlatformServices{text_, pictures_, sound, clock, random, presenter, errors};
}

bool HeadlessPlatform::runAndPresent(TForm& form, const std::function<void()>& handler) {
    presenter.canvas = &form.Canvas;
    const bool ran = runHandler(handler, errors);
    presenter.present();
    return ran;
}

bool HeadlessPlatform::create(TForm& form) {
    return runAndPresent(form, [&] { form.FormCreate(); });
}

bool HeadlessPlatform::paint(TForm& form) {
    return runAndPresent(form, [&] { form.FormPaint(); });
}

bool HeadlessPlatform::key(TForm& form, std::uint16_t virtualKey) {
    return runAndPresent(form, [&] { form.FormKeyDown(virtualKey); });
}

bool HeadlessPlatform::click(TForm& form, int x, int y, int button) {
    return runAndPresent(form, [&] { form.FormMouseDown(button, x, y); });
}

bool HeadlessPlatform::deactivate(TForm& form) {
    return runAndPresent(form, [&] { form.FormDeactivate(); });
}

bool HeadlessPlatform::tick(TForm& form) {
    TTimer* timer = form.FormTimer();
    if (!timer || !timer->Enabled || !timer->OnTimer) return false;
    runAndPresent(form, timer->OnTimer);
    return true;
}

} // namespace zarvok
