// What the tests read of the page (window.mudatronTest).

// --- what the tests read ------------------------------------------------------------------

export function testHook(page) {
  const byName = (name) => {
    if (name === 'Form1') return document.getElementById('Form1-caption');
    return document.getElementById(name);
  };
  const nameOf = (node) => {
    if (!node || node === document.body) return 'nothing';
    if (page.tabs.includes(node)) return 'SSTab1';
    return node.id || node.tagName.toLowerCase();
  };
  return {
    ready: true,
    readyAt: page.readyAt,
    refreshedAt: () => page.refreshedAt,
    busy: () => page.busy > 0,
    closed: () => page.closed,
    exists: (name) => byName(name) !== null || name === 'SSTab1',
    text: (name) => {
      const node = byName(name);
      if (!node) return null;
      if (node instanceof HTMLInputElement) return node.value;
      return node.textContent;
    },
    isField: (name) => byName(name) instanceof HTMLInputElement,
    shown: (name) => {
      const node = name === 'SSTab1' ? page.tabs[page.current] : byName(name);
      return Boolean(node) && !page.closed && node.getClientRects().length > 0;
    },
    focus: () => nameOf(document.activeElement),
    selection: () => {
      const node = document.activeElement;
      if (!(node instanceof HTMLInputElement)) return null;
      return [node.selectionStart, node.selectionEnd - node.selectionStart, node.value.length];
    },
    marked: () => page.fields.filter((input, box) => page.model.marked(box)).map((i) => i.id),
    fieldNames: () => page.fields.map((input) => input.id),
    base: (name) => {
      const value = page.model.base(name);
      return value === undefined ? 'unknown' : value;
    },
    page: () => page.layouts[page.current].caption,
    pageIndex: (caption) => page.layouts.findIndex((layout) => layout.caption === caption),
    dialogs: () => page.dialogs.splice(0),
    dialogTexts: () => page.lastDialogTexts,
    openDialog: () => (page.openDialog && page.openDialog.open ? page.openDialog.id : null),
    beeps: () => page.model.beeps(),
    numLocks: () => page.model.numLocks(),
    menu: (caption) => {
      for (const { button, command, entry } of page.menus) {
        if (entry.menu === caption || entry.caption === caption) return { menu: button.id };
        if (entry.command === caption || entry.commandCaption === caption) {
          return { menu: button.id, command: command.id };
        }
      }
      return null;
    },
    enabled: (caption) => {
      for (const { button, command, entry } of page.menus) {
        if (entry.menu === caption || entry.caption === caption) return !button.disabled;
        if (entry.command === caption || entry.commandCaption === caption) {
          return !command.disabled && !button.disabled;
        }
      }
      return null;
    },
    tabCycle: () => page.tabCycle().map(nameOf),
    currentTab: () => page.tabs[page.current].id,
    stopped: () => page.stopped,
    // A test build's module fails on demand at the model's next beep or dialog
    // ('abort', 'trap' or 'throw'); the site's own module has no such thing.
    injectFault: (kind) => page.Module.WebModel.injectFault(kind),
  };
}
