// The page's state (src/web/site/state.js) under node's test runner, without a browser: what
// each state takes, where a model call or a modal box goes back to, a focus move of the page's
// own, and the fault that stops the page for good.
//
//     node --test tests/web/page_state_test.mjs

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import test from 'node:test';

// The site's module as the browser takes it, whatever node makes of a .js file outside a
// package of modules.
const source = readFileSync(new URL('../../src/web/site/state.js', import.meta.url), 'utf8');
const { PageState } = await import(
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
