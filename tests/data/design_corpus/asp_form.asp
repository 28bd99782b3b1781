<% Response.Charset = "utf-8" %>
<html>
<head><title>Registrace účastníka</title></head>
<body>
<h2>Registrace na konferenci</h2>
<% If Request.Form("odeslano") = "1" And chyba = "" Then %>
<p class="ok">Děkujeme, registrace byla přijata.</p>
<% Else %>
<form method="post" action="registrace.asp">
<input type="hidden" name="odeslano" value="1">
<p>Jméno: <input type="text" name="jmeno" value="<%= Server.HTMLEncode(Request.Form("jmeno")) %>"></p>
<p>E-mail: <input type="text" name="email" value="<%= Request.Form("email") %>"></p>
<p>Vyplněné údaje použijeme pouze pro potřeby konference.</p>
<p><input type="submit" value="Registrovat"></p>
</form>
<% End If %>
</body>
</html>
