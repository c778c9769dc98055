// The form's boxes: the question (Yes / No), the message and the error box, one at a
// time; the form takes the answer when its wait ends.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);

  // --- boxes ----------------------------------------------------------------------
  let answer = -1;
  function openBox(kind, text) {
    const box = $('box');
    answer = -1;
    $('box-caption').textContent = kind === 0 ? '確認' : 'ザベル２';
    $('box-icon').className = ['icon-question', '', 'icon-error'][kind];
    $('box-text').textContent = text.replace(/\r\n?/g, '\n');
    $('box-yes').hidden = kind !== 0;
    $('box-no').hidden = kind !== 0;
    $('box-ok').hidden = kind === 0;
    box.dataset.kind = String(kind);
    box.showModal();
    (kind === 0 ? $('box-yes') : $('box-ok')).focus();
  }
  function answerBox(a) {
    if (answer !== -1 || !$('box').open) return;
    answer = a;
    $('box').close();
    Zabel.wake();
  }
  function boxAnswered() {
    const a = answer;
    if (a !== -1) answer = -1;  // the form has taken it
    return a;
  }

  Object.assign(window.Zabel = window.Zabel || {}, {
    openBox, answerBox, boxAnswered, boxHasAnswer: () => answer !== -1,
  });
})();
