'use strict';

// The page's interface to the native control: getContent, setContent, setEnabled and
// minimizeToolbar. Values arrive as arguments; nothing here builds script from text.
(function () {
  function content() { return document.getElementById('content'); }
  function toolbar() { return document.getElementById('toolbar'); }

  window.getContent = function () {
    return content().innerHTML;
  };

  window.setContent = function (text) {
    content().innerHTML = typeof text === 'string' ? text : '';
  };

  window.setEnabled = function (flag) {
    const enabled = flag === true;
    content().setAttribute('contenteditable', enabled ? 'true' : 'false');
    for (const button of toolbar().querySelectorAll('button[data-command]')) button.disabled = !enabled;
  };

  window.minimizeToolbar = function () {
    toolbar().classList.add('minimized');
  };

  document.addEventListener('DOMContentLoaded', function () {
    for (const button of toolbar().querySelectorAll('button[data-command]')) {
      // Keeps the selection in the content while the button is pressed.
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('click', function () {
        document.execCommand(button.dataset.command, false, null);
        content().focus();
      });
    }
    document.getElementById('toggle').addEventListener('click', function () {
      toolbar().classList.toggle('minimized');
    });
  });
})();
