"""axe-core in the page under test: the rules a screen reader, a keyboard and
poor eyesight depend on. axe-core comes from the npm registry, pinned in
package.json beside this file (`npm ci` here installs it; scripts/test.sh does)."""

import os

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'node_modules', 'axe-core', 'axe.min.js')

# Keys as WebDriver names them.
ARROW_LEFT, ARROW_UP, ARROW_RIGHT, ARROW_DOWN = '\ue012', '\ue013', '\ue014', '\ue015'
SHIFT, ENTER, CONTROL, HOME, END = '\ue008', '\ue007', '\ue009', '\ue011', '\ue010'


def axe_source():
    """axe-core's script, or None where it was not installed."""
    if not os.path.exists(AXE):
        return None
    with open(AXE, encoding='utf-8') as f:
        return f.read()


def serious_violations(browser, source):
    """'rule (impact): where' for every critical or serious violation axe finds in the page as it is."""
    if not browser.script('return typeof window.axe === "object";'):
        browser.script(source)
    found = browser.script_async(
        'const done = arguments[arguments.length - 1];'
        'axe.run(document, { resultTypes: ["violations"] })'
        '  .then(r => done(r.violations.filter(v => v.impact === "critical" || v.impact === "serious")'
        '    .map(v => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map(n => n.target.join(" ")).join(", ")}`)))'
        '  .catch(e => done([`axe failed: ${e}`]));')
    return found
