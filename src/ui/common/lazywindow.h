#pragma once

#include <functional>
#include <memory>

namespace qv::ui {

// A secondary window that is made the first time it is needed and kept from
// then on, as if it had been made at start, so that start-up does not grow
// with every window the program has.
template <typename W>
class LazyWindow {
public:
    using Factory = std::function<std::unique_ptr<W>()>;
    explicit LazyWindow(Factory factory)
        : factory_(std::move(factory))
    {
    }

    W& get()
    {
        if (!window_)
            window_ = factory_();
        return *window_;
    }
    W* ifBuilt() const { return window_.get(); }
    bool isBuilt() const { return window_ != nullptr; }

private:
    Factory factory_;
    std::unique_ptr<W> window_;
};

}  // namespace qv::ui
