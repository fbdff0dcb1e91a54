// The regional number format the model reads and writes numbers in: the decimal and grouping
// separators and the currency symbol.

// Countries whose currency the page knows, for the currency symbol of the regional format.
const CURRENCIES = {
  ES: 'EUR', AD: 'EUR', PT: 'EUR', FR: 'EUR', DE: 'EUR', IT: 'EUR', NL: 'EUR', BE: 'EUR',
  AT: 'EUR', IE: 'EUR', FI: 'EUR', GR: 'EUR', LU: 'EUR', SK: 'EUR', SI: 'EUR', EE: 'EUR',
  LV: 'EUR', LT: 'EUR', MT: 'EUR', CY: 'EUR', HR: 'EUR', US: 'USD', PR: 'USD', EC: 'USD',
  SV: 'USD', GB: 'GBP', MX: 'MXN', AR: 'ARS', CO: 'COP', CL: 'CLP', PE: 'PEN', VE: 'VES',
  UY: 'UYU', PY: 'PYG', BO: 'BOB', CR: 'CRC', PA: 'PAB', GT: 'GTQ', HN: 'HNL', NI: 'NIO',
  DO: 'DOP', CU: 'CUP', BR: 'BRL', CH: 'CHF', SE: 'SEK', NO: 'NOK', DK: 'DKK', PL: 'PLN',
  CZ: 'CZK', HU: 'HUF', RO: 'RON', CA: 'CAD', AU: 'AUD', JP: 'JPY', CN: 'CNY', IN: 'INR',
  MA: 'MAD', RU: 'RUB', TR: 'TRY',
};

const PLAIN_FORMAT = { decimal: '.', grouping: ',' };

// A format the model cannot read numbers in (`fault` tells why, as the model's rule has it: no
// decimal separator, or the same one for decimals and grouping; no grouping separator is fine)
// gives way to the plain "." and ",", and the console says why.
export function checkSeparators(format, fault) {
  const why = fault(format.decimal, format.grouping);
  if (!why) return format;
  console.warn(`Mudatron: the regional format has ${why} ` +
    `(decimal ${JSON.stringify(format.decimal)}, grouping ${JSON.stringify(format.grouping)}): ` +
    `"${PLAIN_FORMAT.decimal}" and "${PLAIN_FORMAT.grouping}" are used instead`);
  return { ...format, ...PLAIN_FORMAT };
}

// The regional number format: from the page's address when it names one (decimal,
// grouping, currency), else from the browser's language; `fault` is the model's rule.
export function regionalFormat(fault) {
  const params = new URLSearchParams(location.search);
  const format = { decimal: '.', grouping: ',', currency: '€' };
  const language = params.get('lang') || navigator.language || 'es-ES';
  try {
    for (const part of new Intl.NumberFormat(language).formatToParts(1234567.5)) {
      if (part.type === 'decimal') format.decimal = part.value;
      if (part.type === 'group') format.grouping = part.value;
    }
    const region = new Intl.Locale(language).maximize().region;
    const code = CURRENCIES[region];
    if (code) {
      const parts = new Intl.NumberFormat(language, { style: 'currency', currency: code })
        .formatToParts(1);
      const symbol = parts.find((part) => part.type === 'currency');
      if (symbol) format.currency = symbol.value;
    }
  } catch (error) {
    console.warn('regional format', error);
  }
  for (const key of ['decimal', 'grouping', 'currency']) {
    if (params.has(key)) format[key] = params.get(key);
  }
  return checkSeparators(format, fault);
}
