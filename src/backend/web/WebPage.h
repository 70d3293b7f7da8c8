// WebPage: the browser build's ties to its page. The browser owns the frame loop (one frame per
// animation frame), tells the game when the page is hidden, and asks it for its report.
//
//   WebPage::SetHiddenHandler([&] { scene.NotifyFocusLost(); });    // then storage is flushed
//   WebPage::SetReportSource([&] { return BuildReport(stats).dump(); });
//   WebPage::SetScene(&scene);
//   WebPage::RunFrames([game] { return game->Frame(); });            // returns at once; never blocks
//
// Only the emscripten build has this; the native build keeps its own loop.
#pragma once

#include <functional>
#include <string>

class Scene;

namespace WebPage {

// Runs `frame` once per animation frame until it returns false; the first frame tells the page it
// has started. Returns at once, before the first frame: what the frames use must outlive the caller.
void RunFrames(std::function<bool()> frame);
// Called when the page becomes hidden (another tab or app, a locked phone, a closing tab), before
// the page flushes the save directory to persistent storage.
void SetHiddenHandler(std::function<void()> onHidden);
// Called when the page becomes visible again (a tab shown, a phone unlocked).
void SetVisibleHandler(std::function<void()> onVisible);
// The page's report() reads this.
void SetReportSource(std::function<std::string()> report);
// The page's screenPointOf("Parent/Child") projects objects of this scene with its main camera.
void SetScene(Scene* scene);
// The browser's language (navigator.language, e.g. "zh-CN"); empty when it has none.
std::string BrowserLanguage();

} // namespace WebPage
