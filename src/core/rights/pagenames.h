#pragma once

#include <optional>
#include <string_view>

namespace qv {

// A page of the main window by its objectName (the rights steps name
// them too). Only the constants of
// `Pages` exist, so a misspelt page name does not compile.
class PageName {
public:
    constexpr const char* objectName() const { return name_; }
    // By the text: the same literal may sit at two addresses in two objects.
    constexpr bool operator==(const PageName& other) const
    {
        return std::string_view(name_) == std::string_view(other.name_);
    }

private:
    friend struct Pages;
    constexpr explicit PageName(const char* name)
        : name_(name)
    {
    }
    const char* name_;
};

struct Pages {
    static constexpr PageName FrameEffect{"TabSheet2"};
    static constexpr PageName Fan{"TabSheet3"};
    static constexpr PageName Test{"TabSheet4"};
    static constexpr PageName Scenes{"TabSheet5"};
    static constexpr PageName Other{"TabSheet1"};
    static constexpr PageName MatrixBrowse{"TabSheet6"};
    static constexpr PageName SceneBrowse{"TabSheet7"};
    static constexpr PageName SoftId{"TabSheet8"};
    static constexpr PageName Overscan{"TabSheet9"};
    static constexpr PageName Upgrade{"TabSheet10"};
    static constexpr PageName MatrixCycle{"TabSheet11"};
    static constexpr PageName Logo{"TabSheet14"};
    static constexpr PageName BurnIn{"TabSheet17"};
    static constexpr PageName Backlight{"TabSheet19"};
    static constexpr PageName Schedule{"TabSheet16"};
    static constexpr PageName GeneralReset{"TabSheet18"};
    static constexpr PageName SystemSettings{"ts1"};
    static constexpr PageName UsageTime{"TabSheet21"};

    static constexpr PageName all[] = {FrameEffect, Fan,     Test,     Scenes,       Other,     MatrixBrowse,
                                       SceneBrowse, SoftId,  Overscan, Upgrade,      MatrixCycle, Logo,
                                       BurnIn,      Backlight, Schedule, GeneralReset, SystemSettings, UsageTime};

    // For names that come as text (the rights steps); none when no page has it.
    static std::optional<PageName> named(std::string_view objectName)
    {
        for (const PageName& p : all) {
            if (objectName == p.objectName())
                return p;
        }
        return std::nullopt;
    }
};

}  // namespace qv
