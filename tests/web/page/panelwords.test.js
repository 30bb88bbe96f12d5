// The page's reading of the program's English words, in node: what an
// operator reads in the Chinese page for each text the program sends.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const words = {};
vm.runInNewContext(fs.readFileSync(path.join(__dirname, '../../../src/web/page/panelwords.js'), 'utf8'), words);

test('journal outcomes read in Chinese, reasons with them', () => {
  const cases = [
    ['done', '完成'],
    ['stopped: link lost', '已停止：连接中断'],
    ['stopped: stop pressed (web)', '已停止：按了停止（网页）'],
    ['stopped: stop pressed', '已停止：按了停止'],
    ['refused: link closed', '未执行：连接未打开'],
    ['refused: unknown signal type S-VIDEO', '未执行：未知的信号类型 S-VIDEO'],
    ['refused: selection 1,1:16,2 off the wall', '未执行：选区 1,1:16,2 超出了墙'],
    ['refused: wrong token from 10.0.0.7', '未执行：来自 10.0.0.7 的令牌错误'],
    // A reason the page does not know, with a colon of its own: kept as it came.
    ['error: RS-232: no answer from unit 3', '出错：RS-232: no answer from unit 3'],
    ['something new', 'something new'],
    ['', ''],
  ];
  for (const [outcome, chinese] of cases) {
    assert.equal(words.outcomeText(outcome, 'zh'), chinese, outcome);
    assert.equal(words.outcomeText(outcome, 'en'), outcome, `${outcome} in English`);
  }
});

test('refusals and errors from the server read in Chinese', () => {
  const cases = [
    ['too many actions waiting (at most 16 per client)', '等待的操作过多（每个客户端最多 16 个）'],
    ['selection outside the wall (4 rows, 5 columns)', '选区超出了墙（4 行 5 列）'],
    ['channel must be 1 to 99', '通道须为 1 到 99'],
    ['not a JSON object', '不是 JSON 对象'],
    // Only whole texts: a known phrase inside another is left alone.
    ['the link closed at 10:00', 'the link closed at 10:00'],
  ];
  for (const [english, chinese] of cases) {
    assert.equal(words.serverText(english, 'zh'), chinese, english);
    assert.equal(words.serverText(english, 'en'), english);
  }
  assert.equal(words.serverText(undefined, 'zh'), undefined);
});

test('journal actions and origins keep their details', () => {
  const cases = [
    ['execute 1,1:2,2 RGB 1', '执行 1,1:2,2 RGB 1'],
    ['scene recall 3', '调入预案 3'],
    ['power off', '电源关'],
    ['power offline', 'power offline'],
    ['frame 1,1:1,1 0x5A 1', '单元命令 1,1:1,1 0x5A 1'],
    ['auth', '登录'],
    ['link close', '关闭连接'],
  ];
  for (const [action, chinese] of cases) {
    assert.equal(words.journalActionText(action, 'zh'), chinese, action);
    assert.equal(words.journalActionText(action, 'en'), action);
  }
  assert.equal(words.originWord('remote', 'zh'), '远程控制');
  assert.equal(words.originWord('web', 'en'), 'web');
  assert.equal(words.originWord('elsewhere', 'zh'), 'elsewhere');
});
