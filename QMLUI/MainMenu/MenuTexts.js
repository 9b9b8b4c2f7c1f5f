.pragma library
// Menu texts carry "&" before the mnemonic letter; "&&" is a plain "&".
function plainText(text) {
    return String(text).replace(/&&/g, "\u0001").replace(/&/g, "").replace(/\u0001/g, "&")
}
