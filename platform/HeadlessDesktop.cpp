#include "platform/HeadlessDesktop.h"

#include "platform/MemoryCanvas.h"

#include <cstdio>

namespace platform {

namespace {

class HeadlessSurface final : public Surface {
public:
    explicit HeadlessSurface(Size size) : size_(size) {}
    void show() override {
        visible_ = true;
        minimised_ = false;
    }
    void hide() override { visible_ = false; }
    void minimise() override { minimised_ = true; }
    bool isVisible() const override { return visible_; }
    bool isMinimised() const override { return minimised_; }
    void move(Point topLeft) override { position_ = topLeft; }
    Point position() const override { return position_; }
    Size size() const override { return size_; }
    void resize(Size size) override { size_ = size; }
    void setMask(const Region&) override {}
    void clearMask() override {}
    void present(const Canvas&, const Rect&) override {}
    void setStandardCursor(StandardCursor) override {}
    void setCursorImage(const Canvas&, const Canvas*, Point) override {}
    void setTitle(const std::string&) override {}
    void setIcon(const Canvas&, const Canvas*) override {}
    void setTooltips(const std::vector<Tooltip>&) override {}
    void setTooltipsEnabled(bool) override {}
    void setListener(SurfaceListener*) override {}

private:
    Size size_;
    Point position_;
    bool visible_ = false;
    bool minimised_ = false;
};

class HeadlessPane final : public BrowserPane {
public:
    explicit HeadlessPane(const Rect& rect) : rect_(rect) {}
    void setGeometry(const Rect& rect) override { rect_ = rect; }
    Rect geometry() const override { return rect_; }
    void show() override { visible_ = true; }
    void hide() override { visible_ = false; }
    bool isVisible() const override { return visible_; }
    void navigate(const std::string& url, int) override { location_ = url; }
    void stop() override {}
    bool busy() const override { return false; }
    ReadyState readyState() const override { return ReadyState::Complete; }
    std::string location() const override { return location_; }
    void focus() override {}
    void setListener(BrowserPaneListener*) override {}

private:
    Rect rect_;
    bool visible_ = false;
    std::string location_;
};

class NoSound final : public Sound {
public:
    bool playFile(const std::string&) override { return false; }
    bool playResource(int) override { return false; }
    void beep(std::span<const Tone>) override {}
};

class NoImages final : public ImageDecoder {
public:
    std::unique_ptr<Canvas> decodeFile(const std::string&) override { return nullptr; }
};

class NoMenu final : public Menu {
public:
    int popup(const std::vector<MenuItem>&, Point) override { return 0; }
    Point cursorPosition() const override { return {}; }
};

class StderrMessageBox final : public MessageBox {
public:
    MessageResult show(const std::string& text, const std::string& caption, MessageButtons,
                       MessageIcon) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return MessageResult::Ok;
    }
};

class FixedScreen final : public Screen {
public:
    Size size() const override { return {1280, 1024}; }
    Rect workArea() const override { return {0, 0, 1280, 1024}; }
    int dpi() const override { return 96; }
    bool visibleToUser() const override { return false; }
};

class HeadlessDesktop final : public Desktop {
public:
    std::unique_ptr<Surface> createSurface(Size size) override {
        return std::make_unique<HeadlessSurface>(size);
    }
    std::unique_ptr<Canvas> createCanvas(Size size, int scale = 1) override {
        return std::make_unique<MemoryCanvas>(size.width, size.height, 0, scale);
    }
    ImageDecoder& images() override { return images_; }
    std::unique_ptr<Tray> createTray() override { return nullptr; }
    std::unique_ptr<Sound> createSound(const std::string&) override {
        return std::make_unique<NoSound>();
    }
    std::unique_ptr<BrowserPane> createBrowserPane(Surface&, const Rect& rect) override {
        return std::make_unique<HeadlessPane>(rect);
    }
    Menu& menu() override { return menu_; }
    MessageBox& messageBox() override { return messageBox_; }
    Screen& screen() override { return screen_; }
    void setSessionEndHandler(std::function<void()>) override {}

private:
    NoImages images_;
    NoMenu menu_;
    StderrMessageBox messageBox_;
    FixedScreen screen_;
};

} // namespace

std::unique_ptr<Desktop> CreateHeadlessDesktop() {
    return std::make_unique<HeadlessDesktop>();
}

} // namespace platform
