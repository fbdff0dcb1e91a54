// The page's drawing: the window's twips as CSS pixels, elements made and placed, colours
// and lines, and the window's scale on the page.

export const TWIPS_PER_PIXEL = 15;
export const TAB_ROW_HEIGHT = 20;  // pixels: the window's font height and its margins

// The window's scale on the page: its 8-pixel dialog font (10.667 CSS px) becomes the
// browser's 16 px text, and its 19-pixel fields 28.5 px targets. The same at every width,
// so that the browser's zoom enlarges it; where the window no longer fits the width (at
// 810 px, with room for a scroll bar) the page stands in one column instead (mudatron.css
// has the same width).
export const WINDOW_SCALE = 1.5;
export const ONE_COLUMN = '(max-width: 829px)';

export const px = (twips) => Math.floor((twips + 7) / TWIPS_PER_PIXEL);

/**
 * A new element, with its attributes (`text` its text, `class` its classes), in PARENT.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, string>} [attributes]
 * @param {Node | null} [parent]
 * @returns {HTMLElementTagNameMap[K]}
 */
export function element(tag, attributes = {}, parent = null) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === 'text') node.textContent = value;
    else if (key === 'class') node.className = value;
    else node.setAttribute(key, value);
  }
  if (parent) parent.appendChild(node);
  return node;
}

export function place(node, [x, y, width, height]) {
  node.style.left = px(x) + 'px';
  node.style.top = px(y) + 'px';
  node.style.width = px(width) + 'px';
  node.style.height = px(height) + 'px';
}

// The element that has the focus, if any.
export const focused = () => /** @type {HTMLElement | null} */ (document.activeElement);

export const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

// Lines drawn over a page (each with its name as its id) or a dialog (IDS false: a page
// below may have lines of the same names), on the pixel grid; SHIFT moves them across.
export function linesOf(lines, { ids = true, shift = 0.5 } = {}) {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  svg.setAttribute('class', 'lines');
  svg.setAttribute('aria-hidden', 'true');
  for (const line of lines) {
    const [x1, y1, x2, y2] = line.points.map(px);
    const node = document.createElementNS('http://www.w3.org/2000/svg', 'line');
    if (ids) node.setAttribute('id', line.name);
    node.setAttribute('x1', x1 + shift);
    node.setAttribute('y1', y1 + 0.5);
    node.setAttribute('x2', x2 + shift);
    node.setAttribute('y2', y2 + 0.5);
    node.setAttribute('stroke', rgb(line.colour));
    node.setAttribute('stroke-width', line.width);
    svg.appendChild(node);
  }
  return svg;
}
