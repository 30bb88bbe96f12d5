"""The panel's page as a test or a person's script sees it: elements by
their data-testid."""

from webdriver import element_arg, wait_for


class PanelPage:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self):
        self.browser.get(self.url)

    def element(self, testid):
        return self.browser.find(f'[data-testid="{testid}"]')

    def text(self, testid):
        return self.browser.text(self.element(testid))

    def visible(self, testid):
        found = self.browser.find_all(f'[data-testid="{testid}"]')
        return bool(found) and self.browser.displayed(found[0])

    def click(self, testid):
        self.browser.click(self.element(testid))

    def choose(self, testid, value):
        self.browser.click(self.browser.find(f'[data-testid="{testid}"] option[value="{value}"]'))

    def element_attribute(self, testid, name):
        return self.browser.script('return arguments[0].getAttribute(arguments[1]);',
                                   element_arg(self.element(testid)), name)

    def set_language(self, language):
        """'zh' or 'en', through the page's language buttons."""
        self.click(f'language-{language}')
        wait_for(lambda: (self.text('execute') == '执行') == (language == 'zh'))

    def toggle_language(self):
        """Presses the language that is not on."""
        self.click('language-en' if self.element_attribute('language-en', 'aria-pressed') != 'true' else 'language-zh')

    def unreadable_unit_text(self, least_px=11):
        """Units whose text shows but cannot be read: under least_px, or without room for one line."""
        return self.browser.script(
            'return [...document.querySelectorAll("#wall .unit .text, #wall .unit .where, #wall .unit .flag")]'
            '  .filter(e => e.offsetParent !== null && e.textContent.trim() && getComputedStyle(e).fontSize !== "0px")'
            '  .filter(e => { const size = parseFloat(getComputedStyle(e).fontSize);'
            '                 const line = size * 1.1, room = e.closest(".unit").clientHeight;'
            '                 return size < arguments[0] || line > room || e.clientHeight < line * 0.9; })'
            '  .map(e => `${e.closest(".unit").dataset.testid} ${getComputedStyle(e).fontSize}`);', least_px)

    def value(self, testid):
        return self.browser.script('return arguments[0].value;', element_arg(self.element(testid)))

    def log_in(self, token):
        self.browser.type(self.element('token'), token)
        self.click('login')

    def wait_for_panel(self, timeout=5.0):
        return wait_for(lambda: self.browser.find_all('[data-testid="unit-1-1"]') and self.visible('execute'),
                        timeout)

    def unit_text(self, column, row):
        return self.browser.script(
            'const c = document.querySelector(`[data-testid="unit-${arguments[0]}-${arguments[1]}"] .text`);'
            'return c ? c.textContent : null;', column, row)

    def mark_cells(self):
        """Marks every unit's cell, and takes their flashes away: cells_kept and
        flashed_units then tell what an update did to the grid."""
        self.browser.script(
            'for (const c of document.querySelectorAll("#wall .unit")) {'
            '  c.qvMarked = true; c.classList.remove("changed"); }')

    def cells_kept(self):
        """True while every cell marked is still the one in the grid (not built again)."""
        return self.browser.script(
            'const cells = [...document.querySelectorAll("#wall .unit")];'
            'return cells.length > 0 && cells.every(c => c.qvMarked === true);')

    def flashed_units(self):
        return self.browser.script(
            'return [...document.querySelectorAll("#wall .unit.changed")].map(c => c.dataset.testid);')

    def unit_matrix(self, column, row):
        return self.browser.script(
            'const c = document.querySelector(`[data-testid="unit-${arguments[0]}-${arguments[1]}"]`);'
            'return c ? c.dataset.matrix : null;', column, row)

    def selected_units(self):
        return self.browser.script(
            'return [...document.querySelectorAll(".unit.selected")].map(e => e.dataset.testid).sort();')

    def drag_select(self, first, last, pointer='touch'):
        self.browser.drag(self.element(f'unit-{first[0]}-{first[1]}'),
                          self.element(f'unit-{last[0]}-{last[1]}'), pointer)

    def small_touch_targets(self, least=44):
        """Visible controls smaller than least px either way (the wall's cells and headers apart: they
        follow the wall's size, and zoomed in they are big enough, as large_wall_zooms_to_finger_size checks)."""
        return self.browser.script(
            'return [...document.querySelectorAll("button, select, input")].filter(e => {'
            '  if (e.closest(".wall-head")) return false;'
            '  const r = e.getBoundingClientRect();'
            '  return e.offsetParent !== null && (r.width < arguments[0] || r.height < arguments[0]);'
            '}).map(e => `${e.dataset.testid || e.id} ${Math.round(e.getBoundingClientRect().width)}x`'
            '         + `${Math.round(e.getBoundingClientRect().height)}`);', least)

    def wall_cut(self):
        """True when the wall at its fitting size (zoom 100%) does not show whole."""
        return self.browser.script(
            'const v = document.getElementById("wall-view");'
            'return !v.classList.contains("zoomed")'
            '  && (v.scrollWidth > v.clientWidth + 1 || v.scrollHeight > v.clientHeight + 1);')

    def overflowing(self, width):
        """True when the page is wider than a screen this wide (a sideways scroll)."""
        return self.browser.script('return document.documentElement.scrollWidth > arguments[0] + 1;', width)
