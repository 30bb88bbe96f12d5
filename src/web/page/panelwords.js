// The program's own words reach the page in English (journal entries,
// refusals, errors): shown in Chinese, the known ones read in Chinese too.
// Anything unknown passes through as it came rather than being guessed at.
'use strict';

// Whole texts, or texts with a variable part ($1, $2...).
const SERVER_PHRASES = [
  [/^done$/, '完成'],
  [/^stopped$/, '已停止'],
  [/^error$/, '出错'],
  [/^refused$/, '未执行'],
  [/^link closed$/, '连接未打开'],
  [/^link lost$/, '连接中断'],
  [/^link reconnecting$/, '连接正在重新建立'],
  [/^program closing$/, '程序正在关闭'],
  [/^stop pressed$/, '按了停止'],
  [/^stop pressed \((\w+)\)$/, (m, who) => `按了停止（${originWord(who, 'zh')}）`],
  [/^its client left$/, '发出它的客户端已离开'],
  [/^no signal type$/, '没有信号类型'],
  [/^unknown signal type (.*)$/, '未知的信号类型 $1'],
  [/^bad channel (\d+)$/, '通道 $1 无效'],
  [/^selection (\S+) off the wall$/, '选区 $1 超出了墙'],
  [/^wrong token from (.*)$/, '来自 $1 的令牌错误'],
  [/^wrong token$/, '令牌不正确'],
  [/^not logged in$/, '未登录'],
  [/^not a JSON object$/, '不是 JSON 对象'],
  [/^not an action$/, '不是操作'],
  [/^unknown type$/, '未知的消息类型'],
  [/^text messages only$/, '只接受文本消息'],
  [/^power needs on: true or false$/, '电源命令需要 on: true 或 false'],
  [/^scene needs op: save, recall or show$/, '预案命令需要 op: save、recall 或 show'],
  [/^scene must be (\d+) to (\d+)$/, '预案号须为 $1 到 $2'],
  [/^selection must be C1,R1:C2,R2$/, '选区须写成 C1,R1:C2,R2'],
  [/^selection outside the wall \((\d+) rows, (\d+) columns\)$/, '选区超出了墙（$1 行 $2 列）'],
  [/^signal must name one of the model's signal types$/, '信号须为型号的信号类型之一'],
  [/^channel must be (\d+) to (\d+)$/, '通道须为 $1 到 $2'],
  [/^too many actions waiting \(at most (\d+) per client\)$/, '等待的操作过多（每个客户端最多 $1 个）'],
  [/^too many actions waiting \(at most (\d+) from all clients\)$/, '等待的操作过多（所有客户端合计最多 $1 个）'],
  [/^too many sessions; log out elsewhere first$/, '会话已满，请先在别处退出'],
  [/^too many wrong tokens; try again in a minute$/, '错误次数过多，请一分钟后再试'],
  [/^send the token as JSON$/, '令牌须以 JSON 发送'],
  [/^request too large$/, '请求过大'],
];

// The journal's actions: the leading words, the rest (selections, numbers, bytes) kept.
const JOURNAL_ACTIONS = [
  [/^execute /, '执行 '],
  [/^loop-through /, '环接 '],
  [/^scene recall /, '调入预案 '],
  [/^scene save /, '保存预案 '],
  [/^scene show /, '查看预案 '],
  [/^power on$/, '电源开'],
  [/^power off$/, '电源关'],
  [/^frame /, '单元命令 '],
  [/^unit-setting /, '单元设置 '],
  [/^send /, '发送 '],
  [/^auth$/, '登录'],
  [/^link open$/, '打开连接'],
  [/^link close$/, '关闭连接'],
];

const ORIGINS = {
  zh: { window: '主窗口', remote: '远程控制', schedule: '定时', cycle: '循环', browse: '轮巡', web: '网页' },
  en: { window: 'window', remote: 'remote', schedule: 'schedule', cycle: 'cycle', browse: 'browse', web: 'web' },
};

function originWord(origin, language) {
  return (ORIGINS[language] || ORIGINS.en)[origin] || origin;
}

function serverText(text, language) {
  if (language !== 'zh' || typeof text !== 'string') return text;
  for (const [pattern, chinese] of SERVER_PHRASES) {
    if (pattern.test(text)) return text.replace(pattern, chinese);
  }
  return text;
}

// "refused: link closed", "error: …", "stopped: …": the word, then the reason.
function outcomeText(outcome, language) {
  const split = /^(done|error|stopped|refused)(?:: (.*))?$/s.exec(outcome || '');
  if (!split) return serverText(outcome, language);
  const word = serverText(split[1], language);
  if (split[2] === undefined) return word;
  return `${word}${language === 'zh' ? '：' : ': '}${serverText(split[2], language)}`;
}

function journalActionText(action, language) {
  if (language !== 'zh') return action;
  for (const [pattern, chinese] of JOURNAL_ACTIONS) {
    if (pattern.test(action)) return action.replace(pattern, chinese);
  }
  return action;
}
