// The page's state (src/web/site/state.js) under node's test runner, without a browser: what
// each state takes, where a model call or a modal box goes back to, a focus move of the page's
// own, and the fault that stops the page for good; the boxes as the model has them, what a
// model call asks for, and the dialog open over the window.
//
//     node --test tests/web/page_state_test.mjs

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

// The site's module as the browser takes it, whatever node makes of a .js file outside a
// package of modules.
const source = readFileSync(new URL('../../src/web/site/state.js', import.meta.url), 'utf8');
const { Boxes, OpenDialog, PageState, Requests } = await import(
  'data:text/javascript,' + encodeURIComponent(source));

const ALL = ['ready', 'following', 'busy', 'closed', 'stopped'];

function at(name) {
  const state = new PageState();
  state.now = name;
  return state;
}

test('a new page is ready, and only ready takes input', () => {
  assert.equal(new PageState().now, 'ready');
  for (const name of ALL) {
    const state = at(name);
    assert.equal(state.takesInput(), name === 'ready', name);
    assert.equal(state.busy(), name === 'busy', name);
    assert.equal(state.closed(), name === 'closed', name);
    assert.equal(state.stopped(), name === 'stopped', name);
  }
});

test('a model call goes back to where it began, or to ready after a focus move', () => {
  // [began in, ended behind dialogs, state after it]
  const cases = [
    ['ready', false, 'ready'],
    ['ready', true, 'ready'],
    ['following', false, 'following'],
    ['following', true, 'ready'],
    ['closed', false, 'closed'],
    ['closed', true, 'closed'],
    ['busy', false, 'busy'],
  ];
  for (const [from, after, expected] of cases) {
    const state = at(from);
    const was = state.begin();
    assert.equal(state.now, 'busy', `${from}: busy during the call`);
    assert.equal(state.takesInput(), false);
    state.end(was, after);
    assert.equal(state.now, expected, `${from}, after dialogs ${after}`);
  }
});

test('a stopped page begins nothing, and a call that stopped it stays stopped', () => {
  const stopped = at('stopped');
  assert.equal(stopped.begin(), null);
  assert.equal(stopped.now, 'stopped');

  for (const after of [false, true]) {
    const state = new PageState();
    const was = state.begin();
    assert.equal(state.stop(), true);
    state.end(was, after);
    assert.equal(state.now, 'stopped');
    assert.equal(state.stop(), false, 'stopping twice stops once');
    state.close();
    assert.equal(state.now, 'stopped', 'a stopped page does not close');
  }
});

test('a focus move of the page is following only from ready, and ends there', () => {
  for (const name of ALL) {
    const state = at(name);
    let during = null;
    state.follow(() => {
      during = state.now;
    });
    assert.equal(during, name === 'ready' ? 'following' : name, name);
    assert.equal(state.now, name, `${name} after the move`);
  }
  // A move that throws still ends following.
  const state = new PageState();
  assert.throws(() => state.follow(() => {
    throw new Error('focus');
  }));
  assert.equal(state.now, 'ready');
  // A call made during the move (a composition ending on the blur) and left behind a dialog
  // keeps the page busy after the move; the dialog's close makes it ready.
  let was = null;
  state.follow(() => {
    was = state.begin();
  });
  assert.equal(state.now, 'busy');
  state.end(was, true);
  assert.equal(state.now, 'ready');
});

test('closing: from ready to closed, and calls then go back to closed', () => {
  const state = new PageState();
  state.close();
  assert.equal(state.now, 'closed');
  assert.equal(state.takesInput(), false);
  const was = state.begin();
  state.end(was, false);
  assert.equal(state.now, 'closed');
});

test('the boxes: each field by its box and back, and their texts and carets as told', () => {
  const boxes = new Boxes();
  const fields = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
  // Built out of order, as the pages' fields name their boxes.
  boxes.add(2, fields[2]);
  boxes.add(0, fields[0]);
  boxes.add(1, fields[1]);
  fields.forEach((field, box) => {
    assert.equal(boxes.field(box), field);
    assert.equal(boxes.boxOf(field), box);
    assert.equal(boxes.holds(field), true);
  });
  assert.equal(boxes.field(3), undefined);
  assert.equal(boxes.boxOf({ id: 'a' }), undefined, 'a field is known by itself, not its id');
  assert.equal(boxes.holds({}), false);

  boxes.set(0, '12', 2, 0);
  boxes.set(1, '3.5', 0, 3);
  boxes.set(2, '', 0, 0);
  const before = boxes.snapshot();
  assert.equal(boxes.standAs(before), true);
  boxes.select(1, 1, 1);
  assert.deepEqual(boxes.state(1), ['3.5', 1, 1], 'a selection keeps the text');
  assert.deepEqual(before[1], ['3.5', 0, 3], 'a snapshot keeps what stood when it was taken');
  assert.equal(boxes.standAs(before), false);
  // The same states made anew stand as the snapshot: compared by text, caret and selection.
  boxes.set(1, '3.5', 0, 3);
  assert.equal(boxes.standAs(before), true);
  for (const [box, text, start, length] of [[0, '1', 2, 0], [0, '12', 1, 0], [2, '', 0, 1]]) {
    const changed = new Boxes();
    before.forEach((state, at) => changed.set(at, ...state));
    changed.set(box, text, start, length);
    assert.equal(changed.standAs(before), false, `box ${box}: ${text} ${start} ${length}`);
  }
  assert.equal(boxes.standAs(null), false);
  assert.equal(boxes.standAs(before.slice(0, 2)), false, 'fewer boxes');
});

test('requests: kept in order during a call, beeps outside one sound at once', () => {
  const requests = new Requests();
  assert.equal(requests.beep(), false, 'no call runs: the beep is not kept');
  requests.dialog('formpremax', [[0, '1', 0, 0]]);
  assert.deepEqual(requests.take(), [], 'nor a dialog');

  requests.collect();
  assert.equal(requests.beep(), true);
  requests.dialog('formpremax', [[4, '100000', 6, 0]]);
  assert.equal(requests.beep(), true);
  assert.deepEqual(requests.take(), [
    { kind: 'beep' },
    { kind: 'dialog', name: 'formpremax', rows: [[4, '100000', 6, 0]] },
    { kind: 'beep' },
  ]);
  assert.equal(requests.beep(), false, 'taken: the call has ended');
  assert.deepEqual(requests.take(), []);
  // A new call starts with nothing.
  requests.collect();
  assert.deepEqual(requests.take(), []);
});

test('the open dialog: named while open, forgotten when it closes', () => {
  const holder = new OpenDialog();
  assert.equal(holder.name(), null);
  const about = { id: 'frmAbout', open: true };
  holder.opened(about);
  assert.equal(holder.name(), 'frmAbout');
  about.open = false;  // closed, its close event not yet heard
  assert.equal(holder.name(), null);
  about.open = true;
  const box = { id: 'msgbox', open: true };
  holder.closed(box);  // another dialog's close leaves it
  assert.equal(holder.dialog, about);
  holder.closed(about);
  assert.equal(holder.dialog, null);
  assert.equal(holder.name(), null);
});
