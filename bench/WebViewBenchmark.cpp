// Loading a small HTML string and evaluating one script, through WKWebView and through WebKitGTK
// alone, alternating the two in one process. Prints each one's mean time and their ratio.
// Usage: WebViewBenchmark [rounds]; needs a display (scripts/bench-webview.sh provides one).
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/WebKit/WKWebView.h"
#include "Platform/WebKit/WebEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* page = "<html><body><p id='greeting'>Hello</p><script>document.title = 'ready'</script></body></html>";
// Gives "Hello ready" only if the paragraph exists and the page's own script has set the title, so
// one comparison checks both loading and scripting.
constexpr const char* script = "document.getElementById('greeting').textContent + ' ' + document.title";
constexpr auto patience = std::chrono::seconds(30);

class FinishDelegate final : public ns::WKNavigationDelegate {
 public:
  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override { ended = true; }
  // A failed load also ends the wait, instead of using up the whole of patience. The text
  // comparison then decides whether the round counts.
  void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef&) override { ended = true; }
  bool ended = false;
};

// Rounds through our layer, in a new view each time or in one kept view.
class ThroughWKWebView {
 public:
  explicit ThroughWKWebView(bool keepView) : keepView_(keepView) {}
  bool round() {
    if (!view_ || !keepView_) {
      view_ = ns::WKWebView::make({0, 0, 800, 600});
      view_->setNavigationDelegate(delegate_);
    }
    // The delegate is shared by all rounds, so the flag left by the previous load must be cleared
    // before the next one starts.
    delegate_->ended = false;
    view_->loadHTMLString(page, nullptr);
    if (!ns::RunLoop::main().runUntil([&] { return delegate_->ended; }, patience)) return false;
    std::optional<std::string> text;
    // A result that is not a string becomes an empty text: the wait ends at once and the
    // comparison fails. The text is dereferenced below only after the wait has succeeded.
    view_->evaluateJavaScript(script, [&](objc::Value value, ns::ErrorRef) { text = value.string() ? *value.string() : ""; });
    return ns::RunLoop::main().runUntil([&] { return text.has_value(); }, patience) && *text == "Hello ready";
  }
  void release() {
    // Dropping the view here, outside the timed part, keeps its destruction from being charged to
    // the next round, which would otherwise replace it while the clock runs.
    if (!keepView_) view_ = nullptr;
  }

 private:
  const bool keepView_;
  std::shared_ptr<FinishDelegate> delegate_ = std::make_shared<FinishDelegate>();
  objc::Ref<ns::WKWebView> view_;
};

// The same rounds on WebKitGTK alone, driving GLib's main context itself.
class ThroughWebKitGTK {
 public:
  explicit ThroughWebKitGTK(bool keepView) : keepView_(keepView) {}
  ~ThroughWebKitGTK() { close(); }
  bool round() {
    if (!view_ || !keepView_) {
      close();
      window_ = gtk_offscreen_window_new();
      view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
      gtk_widget_set_size_request(GTK_WIDGET(view_), 800, 600);
      // The container takes over the view's floating reference, so the window owns the view and
      // close() has to destroy just the window.
      gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
      gtk_widget_show_all(window_);
      // The handler keeps the address of finished_, so this object must not be moved or copied
      // elsewhere while the view lives.
      g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, bool* done) {
                         if (event == WEBKIT_LOAD_FINISHED) *done = true;
                       }),
                       &finished_);
    }
    finished_ = false;
    webkit_web_view_load_html(view_, page, nullptr);
    // One deadline covers both the load and the script, where the other class allows patience for
    // each of its two waits.
    const auto deadline = Clock::now() + patience;
    while (!finished_ && Clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
    std::optional<std::string> text;
    webkit_web_view_evaluate_javascript(
        view_, script, -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          // The finish call returns null when the script failed, which ends as an empty text. The
          // value and the C string belong to the caller, so both are released once the text has
          // been copied.
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
          char* s = value ? jsc_value_to_string(value) : nullptr;
          *static_cast<std::optional<std::string>*>(data) = s ? s : "";
          g_free(s);
          if (value) g_object_unref(value);
        },
        &text);
    while (!text && Clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
    return finished_ && text == "Hello ready";
  }
  // Lets the view go, unless it is kept for all rounds.
  void release() {
    if (!keepView_) close();
  }

 private:
  void close() {
    // Destroying the window takes the view with it, so both pointers are cleared together. A
    // second call, as from the destructor after release(), then does nothing.
    if (window_) gtk_widget_destroy(window_);
    window_ = nullptr;
    view_ = nullptr;
  }
  const bool keepView_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool finished_ = false;
};

// Releasing a view, and the work either side left behind, happens outside the timed rounds.
void settle() {
  // Runs whatever is already pending without blocking and stops when nothing is ready.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

template <class Ours, class Bare>
bool compare(const char* what, int rounds, Ours ours, Bare bare) {
  // This untimed round also creates the views that a kept-view comparison goes on using.
  bool ok = ours.round() && bare.round();  // warms both: process start-up, caches
  double oursTime = 0, bareTime = 0;
  for (int i = 0; i < rounds; ++i) {
    ours.release();
    bare.release();
    settle();
    auto start = Clock::now();
    // The round stands left of the && so that it runs even after an earlier failure, while ok
    // stays false once any round has failed.
    ok = ours.round() && ok;
    oursTime += std::chrono::duration<double>(Clock::now() - start).count();
    // Our view is released and its leftover work drained before the other side's clock starts.
    // Both sides run on the same thread, so that work would otherwise slow the WebKitGTK round.
    ours.release();
    settle();
    start = Clock::now();
    ok = bare.round() && ok;
    bareTime += std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (!ok) {
    std::fprintf(stderr, "%s: a round did not load the page or evaluate the script\n", what);
    return false;
  }
  std::printf("%s (%d rounds)\n", what, rounds);
  // The sums are in seconds: 2.0 s over 20 rounds prints as 100.0 ms.
  std::printf("  WKWebView: %.1f ms per load and script\n", oursTime / rounds * 1000);
  std::printf("  WebKitGTK: %.1f ms per load and script\n", bareTime / rounds * 1000);
  std::printf("  ratio WKWebView / WebKitGTK: %.3f\n", oursTime / bareTime);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to 1, so the means never divide by zero.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  if (const auto started = ns::WebEngine::start(); !started) {
    std::fprintf(stderr, "%s\n", started.error()->localizedDescription().c_str());
    return 1;
  }
  // The temporaries are built directly as compare's parameters, so the address given to the signal
  // handler stays valid. If the first comparison fails, the second is not run and the exit status
  // is 1.
  const bool ok = compare("a new view each round", rounds, ThroughWKWebView(false), ThroughWebKitGTK(false)) &&
                  compare("one view for all rounds", rounds, ThroughWKWebView(true), ThroughWebKitGTK(true));
  return ok ? 0 : 1;
}
