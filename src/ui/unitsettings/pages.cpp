/*
 * Maps a tab's object name to a new unit-settings page by comparing C strings one after another,
 * and an unknown name yields nullptr. Each page is created without a parent, so the caller must
 * parent or delete it.
 */
#include "unitsettings/pages.h"

#include "unitsettings/backlightpage.h"
#include "unitsettings/fanpage.h"
#include "unitsettings/frameeffectpage.h"
#include "unitsettings/generalresetpage.h"
#include "unitsettings/logopage.h"
#include "unitsettings/maintenancepages.h"
#include "unitsettings/otherpage.h"
#include "unitsettings/overscanpage.h"
#include "unitsettings/softidpage.h"
#include "unitsettings/systemsettingspage.h"
#include "unitsettings/testpage.h"

#include <cstring>

namespace qv::ui {

Page* makeUnitSettingsPage(const char* name, ShellContext& context)
{
    // strcmp needs name to be a non-null, NUL-terminated string.
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("TabSheet2"))
        return new FrameEffectPage(context);
    if (is("TabSheet3"))
        return new FanPage(context);
    if (is("TabSheet4"))
        return new TestPage(context);
    if (is("TabSheet1"))
        return new OtherPage(context);
    if (is("TabSheet8"))
        return new SoftIdPage(context);
    if (is("TabSheet9"))
        return new OverscanPage(context);
    if (is("TabSheet10"))
        return new UpgradePage(context);
    if (is("TabSheet14"))
        return new LogoPage(context);
    if (is("TabSheet19"))
        return new BacklightPage(context);
    if (is("TabSheet18"))
        return new GeneralResetPage(context);
    if (is("ts1"))
        return new SystemSettingsPage(context);
    if (is("TabSheet21"))
        return new UsageTimePage(context);
    // Any name not listed above, including a mistyped one, ends here.
    return nullptr;
}

}  // namespace qv::ui
